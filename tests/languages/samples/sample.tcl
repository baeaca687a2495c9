#!/usr/bin/env tclsh
# Counts words in a file.
proc count_words {path} {
    set fh [open $path r]
    set n 0 ;# the counter
    while {[gets $fh line] >= 0} {
        incr n [llength [split $line]]
    }
    close $fh
    return $n
}

puts "Words: [count_words data.txt]\t(done)"
set mask 0xFF; # all bits
set tab 1;	# after a tab
variable TZData;			# Array whose keys are time zone names
switch -exact -- $c {
    percent {			# Character following a %
        append out %
    }
}
