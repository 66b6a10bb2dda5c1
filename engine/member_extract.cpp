// Extraction of a member to a file or the OutputSink: output creation (with
// directories under optKeepPaths), the flush stage with CRC and progress,
// and the clean-up rules for failed extractions.
#include "engine/member_extract.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/compression_methods.h"
#include "engine/crc16.h"
#include "engine/packet_engine.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "textutil/capacities.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Every decoded block: CRC, count, file or sink, then the progress hook.
class ExtractOutput final : public ByteSink {
 public:
  ExtractOutput(host::DosFile* file, const OutputSinkFn& sink, const ProgressFn& progress, uint32_t total)
      : file_(file), sink_(sink), progress_(progress), total_(total) {}

  host::DosError Write(const uint8_t* data, size_t length) override {
    crc_ = Crc16Update(crc_, data, length);
    written_ += static_cast<uint32_t>(length);
    if (file_ != nullptr) {
      if (const host::DosError error = file_->Write(data, length)) return error;
    } else {
      sink_(data, length);
    }
    if (progress_ && !progress_(written_, total_)) return status::kUserAbort;
    return 0;
  }
  uint16_t Crc() const { return crc_; }

 private:
  host::DosFile* file_;
  const OutputSinkFn& sink_;
  const ProgressFn& progress_;
  uint32_t total_;
  uint16_t crc_ = 0;
  uint32_t written_ = 0;
};

}  // namespace

bool StaysInCurrentDirectory(const std::string& name) {
  if (name.empty() || IsSeparator(name[0]) || host::HasDriveLetter(name) || name.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) end++;
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

host::DosError PacketEngine::CreateOutputFile(host::OutsideOutput& output, const std::string& name,
                                              const host::DosFile* source) {
  // Kept paths come from stored names: they must not lead out of the
  // directory the extraction works in.
  if (OptionsAreOn(optKeepPaths) && !StaysInCurrentDirectory(name)) return status::kCannotCreateOutput;
  host::OutsideOutputRules rules;
  rules.makeDirectories = OptionsAreOn(optKeepPaths);
  rules.replaceExisting = ReplaceExistingOutputs;
  // A stored name may be the packet's own, in any spelling: it is never an output.
  host::FileIdentity reading;
  for (const host::DosFile* file : {static_cast<const host::DosFile*>(&PacketFile), source})
    if (file != nullptr && host::IdentityOf(*file, reading)) rules.never.push_back(reading);
  return output.Create(name, rules);
}

void PacketEngine::ExtractMember(const DirectoryEntry& entry, const std::string& outputName) {
  const ExtractRequest request = ExtractRequestFor(entry.header, entry.dataPos);
  if (memory_ == nullptr) return ExtractFrom(PacketFile, request, outputName);
  const size_t from = std::min<size_t>(request.dataPos, memorySize_);
  MemorySource data(memory_ + from, memorySize_ - from);
  Extract(data, request, outputName, nullptr);
}

void PacketEngine::ExtractFrom(host::DosFile& source, const ExtractRequest& request, const std::string& outputName) {
  PacketStatus = source.Seek(request.dataPos);
  if (PacketStatus != 0) return;
  FileSource data(source);
  Extract(data, request, outputName, &source);
}

void PacketEngine::Extract(ByteSource& data, const ExtractRequest& request, const std::string& outputName,
                           const host::DosFile* container) {
  const std::string name = textutil::CutTo(outputName, textutil::kPathCapacity);
  // An unknown method is refused once its output is made, as a failed
  // decode would be.
  const CompressionMethod* method = FindMethod(request.method);
  MemberDecoder* decoder = nullptr;
  if (method != nullptr) {
    if (!codecs_) codecs_.reset(new (std::nothrow) MethodCodecs);
    if (codecs_) decoder = codecs_->DecoderFor(*method);
    if (decoder == nullptr) {
      PacketStatus = status::kOutOfMemory;
      return;
    }
  }

  const bool toFile = !OutputSink;
  host::OutsideOutput output;
  if (toFile) {
    const host::DosError error = CreateOutputFile(output, name, container);
    if (error != 0) {
      const bool keep = error == status::kPathNotFound || error == status::kInvalidDrive ||
                        error == status::kDiskWriteError || error == status::kDriveNotReady;
      PacketStatus = keep ? error : status::kCannotCreateOutput;
      return;
    }
  }

  ExtractOutput sink(toFile ? &output.File() : nullptr, OutputSink, ProgressHook, request.unpackedSize);
  PacketStatus = decoder != nullptr ? decoder->Decode(data, request.packedSize, request.unpackedSize, sink)
                                    : status::kUnknownMethod;

  if (toFile) {
    // The date goes on the descriptor written; a failed output goes, and a
    // file it was to replace stays as it was.
    output.File().SetDateTime(static_cast<uint32_t>(request.date) << 16 | request.time);
    if (PacketStatus == 0)
      PacketStatus = output.Commit();
    else
      output.Discard();
  }
  // A stream cut short at the end of its data counts as a CRC failure: the
  // partial output is kept, as for any other mismatch.
  const bool cutShort = decoder != nullptr && decoder->RanPastEnd();
  if (PacketStatus == 0 && (cutShort || sink.Crc() != request.crc16)) PacketStatus = status::kBadCrc;
}
