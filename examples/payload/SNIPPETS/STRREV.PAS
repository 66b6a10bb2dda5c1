{VESK=GUEST AUTHOR,Reverse a string,STRING,REVERSE}
function Reverse(const S: string): string;
var
  I: Integer;
  R: string;
begin
  R := '';
  for I := Length(S) downto 1 do R := R + S[I];
  Reverse := R;
end;
