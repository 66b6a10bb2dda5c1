// Compressing one file into the rewrite's output as a complete member:
// room for the header, the LZHUF stream or the stored copy, then the header.
#include "engine/member_compress.h"

#include "engine/packet_writer.h"
#include "host/dos_fs.h"
#include "textutil/cp437_case.h"

std::string StoredMemberName(const PacketEngine& engine, const std::string& fileName) {
  if (!engine.OptionsAreOn(optStripPaths)) return fileName;
  const size_t cut = fileName.find_last_of("\\/:");
  return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

namespace {

// The input again from its start, by the storing method, in place of a
// stream that came out larger; the content read the first time is what the
// header describes.
void StoreInstead(PacketEngine& engine, host::DosFile& input) {
  RewriteState& rw = WriterState(engine);
  engine.PacketStatus = input.Seek(0);
  if (engine.PacketStatus != 0) return;
  FileSource source(input);
  FileSink sink(rw.OutputFile);
  engine.PacketStatus =
      rw.Buffers->codecs.EncoderFor(StoringMethod())->Encode(source, rw.UnpackedSize, sink, nullptr);
}

// The header in front of the data: the file's stamp, the hook's fields, the
// engine's layout; a stream larger than the file falls back to storing it.
void WriteMemberHeader(PacketEngine& engine, host::DosFile& input, const std::string& name, MemberHeader& header) {
  RewriteState& rw = WriterState(engine);
  uint32_t stamp = 0;
  engine.PacketStatus = input.GetDateTime(stamp);
  if (engine.PacketStatus != 0) return;
  header.time = static_cast<uint16_t>(stamp & 0xFFFF);
  header.date = static_cast<uint16_t>(stamp >> 16);

  const auto setLayout = [&] {
    header.headerSize = static_cast<uint8_t>(packet::kHeaderSizeBase + name.size());
    header.SetMethod(CompressingMethod().name);
    header.packedSize = rw.CodeSize;
    header.unpackedSize = rw.UnpackedSize;
    header.fileName.Assign(name);
  };
  setLayout();
  if (engine.HeaderHook) {
    engine.HeaderHook(header);
    setLayout();  // the hook fills descriptive fields; the layout stays the engine's
  } else {
    uint8_t attributes = 0;
    host::GetAttributes(input.Name(), attributes);
    header.attribute = attributes;
    header.packetName.length = header.subject.length = header.from.length = header.keys.length = 0;
    header.contentId = 0;
  }
  header.crc16 = rw.Crc;

  if (rw.CodeSize > rw.UnpackedSize) {
    engine.PacketStatus = rw.OutputFile.Seek(rw.MemberStart + packet::kHeaderOverhead + name.size());
    if (engine.PacketStatus == 0) StoreInstead(engine, input);
    if (engine.PacketStatus != 0) return;
    rw.CodeSize = rw.UnpackedSize;
    header.packedSize = rw.UnpackedSize;
    header.SetMethod(StoringMethod().name);
  }
  if (rw.UnpackedSize == 0) header.SetMethod(StoringMethod().name);
  header.headerChecksum = HeaderChecksum(header);

  std::array<uint8_t, 257> onDisk{};
  const size_t headerBytes = EncodeOnDiskHeader(header, onDisk);
  engine.PacketStatus = rw.OutputFile.Seek(rw.MemberStart);
  if (engine.PacketStatus == 0) engine.PacketStatus = rw.OutputFile.Write(onDisk.data(), headerBytes);
  if (engine.PacketStatus == 0) engine.PacketStatus = rw.OutputFile.Seek(rw.MemberStart + headerBytes + rw.CodeSize);
}

}  // namespace

std::string SameFileKey(const std::string& storedName) {
  std::string key = textutil::UpperStr(storedName);
  if (!key.empty() && key.back() == '.') key.pop_back();
  return key;
}

host::DosError DiscardPartialMember(PacketEngine& engine) {
  RewriteState& rw = WriterState(engine);
  const host::DosError error = rw.OutputFile.Seek(rw.MemberStart);
  return error != 0 ? error : rw.OutputFile.Truncate();
}

void PacketEngine::FreezeFile(const std::string& fileName, MemberHeader& header) {
  FreezeFileAs(*this, fileName, StoredMemberName(*this, fileName), header);
}

void FreezeFileAs(PacketEngine& engine, const std::string& fileName, const std::string& name,
                  MemberHeader& header) {
  RewriteState& rw = WriterState(engine);
  if (!rw.Active || !rw.Buffers) {
    engine.PacketStatus = status::kFileNotOpen;  // no rewrite to write into
    return;
  }
  // Where the member starts, before anything can fail: a failed member is
  // cut back to here.
  engine.PacketStatus = rw.OutputFile.Position(rw.MemberStart);
  if (engine.PacketStatus != 0) return;
  host::DosFile input;
  engine.PacketStatus = input.Open(fileName, host::OpenMode::ReadOnly);
  if (engine.PacketStatus != 0) return;
  int64_t fileSize = 0;
  engine.PacketStatus = input.Size(fileSize);
  if (engine.PacketStatus != 0) return;
  // 187 + length must fit the header's size byte; sizes are 32-bit.
  if (name.size() > packet::kMaxStoredNameLength || fileSize > UINT32_MAX) {
    engine.PacketStatus = status::kPathNotFound;
    return;
  }
  const uint32_t unpacked = static_cast<uint32_t>(fileSize);
  if (engine.MemberNoticeHook) engine.MemberNoticeHook(0, fileName);

  rw.Progress.step = 4096;
  rw.Progress.report = nullptr;
  if (rw.ProgressOn && engine.ProgressHook) {
    if (!engine.ProgressHook(0, unpacked)) {
      engine.PacketStatus = status::kUserAbort;
      return;
    }
    rw.Progress.report = [&engine, unpacked](uint32_t done) {
      return !engine.ProgressHook || engine.ProgressHook(done, unpacked);
    };
  }

  engine.PacketStatus = rw.OutputFile.Seek(rw.MemberStart + packet::kHeaderOverhead + name.size());
  rw.CodeSize = 0;
  rw.Crc = 0;
  rw.UnpackedSize = 0;
  if (engine.PacketStatus == 0 && unpacked > 0) {
    MemberEncoder& encoder = *rw.Buffers->codecs.EncoderFor(CompressingMethod());
    FileSource source(input);
    FileSink sink(rw.OutputFile);
    engine.PacketStatus = encoder.Encode(source, unpacked, sink, &rw.Progress);
    rw.CodeSize = encoder.CodeSize();
    rw.Crc = encoder.Crc();
    // Normally the file's length; less only when the file shrank meanwhile,
    // and then the header must describe what was actually read.
    rw.UnpackedSize = encoder.BytesRead();
  }
  rw.Progress.report = nullptr;
  if (engine.PacketStatus == 0) WriteMemberHeader(engine, input, name, header);
  // The result hook hears of a success only for a member written to the
  // disk: a full disk that shows only when the data go out fails the member
  // here. Only the member's own bytes are waited for (the members copied
  // before it go out meanwhile); the journal commit waits for the whole
  // packet's flush, which fails the rewrite if any of them did not.
  if (engine.PacketStatus == 0 && engine.ResultHook) engine.PacketStatus = rw.OutputFile.WriteBack(rw.MemberStart);
  // The room, the data written so far and any header go again, so that the
  // output never holds a member without its header, whatever comes next.
  if (engine.PacketStatus != 0 && rw.CutBackError == 0) rw.CutBackError = DiscardPartialMember(engine);
}
