{ A unit with a record and a procedure. }
unit Sample;

{$MODE DELPHI}

interface

type
  TPoint = record
    X, Y: Integer;
  end;

procedure Move(var P: TPoint; DX, DY: Integer); stdcall;

implementation

(* An older comment form. *)
procedure Move(var P: TPoint; DX, DY: Integer);
const
  Mask = $FF;
  NewLine = #13#10;
  Tab = #$09;
  Quote = 'It''s';
  Ratio = 2.5E3;
begin
  // add the offsets
  P.X := (P.X + DX) and Mask;
  P.Y := P.Y + DY;
end;

END.
