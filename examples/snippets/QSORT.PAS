{VESK=GUEST AUTHOR,Quick sort,SORT, QUICK}
procedure QuickSort(var A: array of Integer; Lo, Hi: Integer);
var
  I, J, Pivot, T: Integer;
begin
  I := Lo; J := Hi; Pivot := A[(Lo + Hi) div 2];
  repeat
    while A[I] < Pivot do Inc(I);
    while A[J] > Pivot do Dec(J);
    if I <= J then
    begin
      T := A[I]; A[I] := A[J]; A[J] := T;
      Inc(I); Dec(J);
    end;
  until I > J;
  if Lo < J then QuickSort(A, Lo, J);
  if I < Hi then QuickSort(A, I, Hi);
end;
