; Code templates for Python
; [name] description, then the code; | marks the caret.

[if] if statement
if |:
    pass

[ife] if else statement
if |:
    pass
else:
    pass

[for] for loop
for | in :
    pass

[while] while loop
while |:
    pass

[def] function
def |():
    pass

[class] class
class |:
    def __init__(self):
        pass

[try] try except
try:
    |
except Exception as error:
    raise

[with] with statement
with | as :
    pass

[main] main guard
if __name__ == "__main__":
    |

[lc] list comprehension
\[| for  in ]

