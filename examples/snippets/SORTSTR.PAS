{VESK=GUEST AUTHOR,Sorting strings,SORT,STRING}
program SortStrings;
var
  A: array[1..5] of string[20];
  I, J: Integer;
  T: string[20];
begin
  A[1] := 'pear'; A[2] := 'apple'; A[3] := 'fig';
  A[4] := 'plum'; A[5] := 'kiwi';
  for I := 1 to 4 do
    for J := I + 1 to 5 do
      if A[J] < A[I] then
      begin
        T := A[I]; A[I] := A[J]; A[J] := T;
      end;
  for I := 1 to 5 do WriteLn(A[I]);
end.
