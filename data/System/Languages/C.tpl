; Code templates for C
; [name] description, then the code; | marks the caret.

[if] if statement
if (|) {
}

[ife] if else statement
if (|) {
} else {
}

[for] for loop
for (int i = 0; i < |; i++) {
}

[while] while loop
while (|) {
}

[do] do while loop
do {
    |
} while ();

[switch] switch statement
switch (|) {
case :
    break;
default:
    break;
}

[main] main function
int main(int argc, char *argv[])
{
    |
    return 0;
}

[struct] structure type
typedef struct {
    |
} ;

[enum] enumeration type
typedef enum {
    |
} ;

[inc] include a header
#include <|>

[guard] include guard
#ifndef |
#define 

#endif

[cmt] block comment
/*
 * |
 */

