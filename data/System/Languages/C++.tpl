; Code templates for C++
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
int main(int argc, char* argv[])
{
    |
    return 0;
}

[forr] range-based for loop
for (const auto& | : ) {
}

[class] class declaration
class |
{
public:

private:
};

[struct] structure
struct |
{
};

[ns] namespace
namespace | {

} // namespace

[try] try catch block
try {
    |
} catch (const std::exception& error) {
}

[tmpl] function template
template <typename T>
T |(T value)
{
}

[once] pragma once
#pragma once
|

[inc] include a header
#include <|>

[cout] write to standard output
std::cout << | << '\n';

