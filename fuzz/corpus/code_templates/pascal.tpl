; Code templates for Pascal
; [name] description, then the code; | marks the caret.

[forb] for statement
for | :=  to  do
begin

end;

[fors] for (no begin/end)
for | :=  to  do

[ifb] if statement
if | then
begin

end;

[ife] if then (no begin/end) else (no begin/end)
if | then

else

[ifeb] if then else
if | then
begin

end
else
begin

end;

[whileb] while statement
while | do
begin

end;

[repeat] repeat statement
repeat
  |
until ;

[cases] case statement
case | of
  : ;
  : ;
end;

[casee] case statement (with else)
case | of
  : ;
  : ;
else ;
end;

[procedure] procedure declaration
procedure |();
begin

end;

[function] function declaration
function |(): ;
begin

end;

[tryf] try finally
try
  |
finally

end;

[trye] try except
try
  |
except

end;

[classd] class declaration
T| = class(TObject)
private

protected

public

end;

[withb] with statement
with | do
begin

end;

