{VESK=SAMPLE WRITER,Count words in a text file,WORDS,COUNT,TEXT FILE}
program WordCount;
var
  F: Text;
  C: Char;
  InWord: Boolean;
  Words: LongInt;
begin
  Assign(F, ParamStr(1)); Reset(F);
  Words := 0; InWord := False;
  while not Eof(F) do
  begin
    Read(F, C);
    if C in [' ', #9, #10, #13] then InWord := False
    else if not InWord then begin InWord := True; Inc(Words); end;
  end;
  Close(F);
  WriteLn(Words, ' words');
end.
