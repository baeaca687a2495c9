; Code templates for VHDL
; [name] description, then the code; | marks the caret.

[entity] entity declaration
entity | is
    port (
        clk   : in  std_logic;
        reset : in  std_logic
    );
end entity;

[arch] architecture body
architecture rtl of | is
begin

end architecture;

[process] clocked process
process (clk)
begin
    if rising_edge(clk) then
        |
    end if;
end process;

[if] if statement
if | then

end if;

[ife] if else statement
if | then

else

end if;

[case] case statement
case | is
    when  =>

    when others =>

end case;

[for] for loop
for i in 0 to | loop

end loop;

[signal] signal declaration
signal | : std_logic;

[lib] library clause
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
|

[comp] component declaration
component |
    port (
    );
end component;

