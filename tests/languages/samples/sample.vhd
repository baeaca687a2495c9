-- A counter with a synchronous reset.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity counter is
  generic (WIDTH : natural := 8);
  port (
    clk, rst : in  std_logic;
    q        : out std_logic_vector(WIDTH - 1 downto 0)
  );
end entity counter;

architecture rtl of counter is
  signal count : unsigned(WIDTH - 1 downto 0) := (others => '0');
  constant LIMIT : integer := 16#FF#;
begin
  process (clk)
  begin
    if rising_edge(clk) and clk'event then
      if rst = '1' then
        count <= (others => '0');
      else
        count <= count + 1;
      end if;
    end if;
  end process;
  q <= std_logic_vector(count);
  report "value is " & integer'image(LIMIT) severity note;
end architecture rtl;
