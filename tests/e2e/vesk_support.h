// Running the built vesk in a scratch folder: its own temporary folder (so
// that the work directory can be watched), files to add, and the packet read back.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/writer_test_util.h"
#include "test_support.h"

namespace vesk_test {

constexpr char kBanner[] = "VESK v1.0  Snippet packet archiver\n";

inline std::string Usage() {
  return "Usage: VESK [Options] Filename[.VSK] [files...]\n"
         "\n"
         "Parameters:\n"
         "  /A          add files to VESK File\n"
         "  /D          delete files from VESK File\n"
         "  /F          freshen files in VESK file and Edit Title\n"
         "  /U          Update/Edit Title in VESK file ONLY\n"
         "  /C          request confirmations on each file added\n"
         "  Filename    name of VESK file; VSK extension assumed\n"
         "  files...    one or more file masks; may contain wildcards\n"
         "  AND/OR \n"
         "  filenums..  one or more file numbers contained in VESK file.\n"
         "  /?          display this help screen\n";
}

class VeskRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Work());
    std::filesystem::create_directory(Temp());
  }
  void TearDown() override {
    // However a run ends, its work directory and the place that held it are gone.
    EXPECT_TRUE(std::filesystem::is_empty(Temp())) << "work directory left behind";
  }

  std::filesystem::path Work() const { return scratch_ / "work"; }
  std::filesystem::path Temp() const { return scratch_ / "tmp"; }
  std::string InWork(const std::string& name) const { return (Work() / name).string(); }
  // The place private to this user in the temporary folder that holds the runs' directories.
  std::filesystem::path UserPlace() const { return Temp() / ("$$FM$$-" + std::to_string(geteuid())); }

  // vesk with `args` in the work folder, `input` on standard input; PKTMP
  // unset unless `pktmp` is given.
  testing_support::RunResult Vesk(const std::vector<std::string>& args, const std::string& input = "",
                                  const std::string& pktmp = "") {
    std::vector<std::string> command = {"-u", "PKTMP", "TMPDIR=" + Temp().string()};
    if (!pktmp.empty()) command.push_back("PKTMP=" + pktmp);
    command.push_back(PROGRAM_VESK);
    command.insert(command.end(), args.begin(), args.end());
    return testing_support::RunProgram("/usr/bin/env", command, input, Work());
  }

  void Put(const std::string& name, const std::string& bytes) { testing_support::WriteFileBytes(Work() / name, bytes); }
  std::string Bytes(const std::string& name) { return testing_support::ReadFileBytes(Work() / name); }
  std::vector<writer_test::Member> Members(const std::string& packet) { return writer_test::ReadPacket(InWork(packet)); }
  std::vector<std::string> Names(const std::string& packet) {
    std::vector<std::string> names;
    for (const writer_test::Member& m : Members(packet)) names.push_back(m.header.fileName.Str());
    return names;
  }
  TitleRecord Title(const std::string& packet) {
    PacketEngine engine;
    TitleRecord title;
    engine.OpenPacket(InWork(packet));
    engine.ReadTitle(title);
    engine.ClosePacket();
    return title;
  }

  testing_support::ScratchDir scratch_;
};

}  // namespace vesk_test
