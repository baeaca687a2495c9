; Code templates for Verilog
; [name] description, then the code; | marks the caret.

[module] module declaration
module | (
    input  wire clk,
    input  wire reset
);

endmodule

[always] clocked always block
always @(posedge clk) begin
    |
end

[alwaysc] combinational always block
always @(*) begin
    |
end

[if] if statement
if (|) begin

end

[ife] if else statement
if (|) begin

end else begin

end

[case] case statement
case (|)
    : ;
    default: ;
endcase

[for] for loop
for (i = 0; i < |; i = i + 1) begin

end

[initial] initial block
initial begin
    |
end

[assign] continuous assignment
assign | = ;

[reg] register declaration
reg [|:0] ;

