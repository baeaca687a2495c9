// A counter with an enable.
`timescale 1ns / 1ps
`define WIDTH 8

module counter (
    input  wire              clk,
    input  wire              en,
    output reg [`WIDTH-1:0]  q
);
    /* counts up
       while enabled */
    initial q = 8'h00;

    always @(posedge clk) begin
        if (en)
            q <= q + 4'b0001;
        $display("q = %d\n", q);
    end
endmodule
