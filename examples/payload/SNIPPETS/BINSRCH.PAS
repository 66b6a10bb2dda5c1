{VESK=SAMPLE WRITER,Binary search in a sorted array,SEARCH,BINARY,ARRAY}
function BinarySearch(const A: array of Integer; Key: Integer): Integer;
var
  Lo, Hi, Mid: Integer;
begin
  BinarySearch := -1;
  Lo := Low(A);
  Hi := High(A);
  while Lo <= Hi do
  begin
    Mid := (Lo + Hi) div 2;
    if A[Mid] = Key then
    begin
      BinarySearch := Mid;
      Exit;
    end;
    if A[Mid] < Key then Lo := Mid + 1 else Hi := Mid - 1;
  end;
end;
