[a] x
\[b
\

[c]
