// The DOS directory search: 8.3 names only, masks, attribute masks and the
// "." and ".." entries.
#include "host/dos_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/dos_fs.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace attr = host::attr;
namespace fs = std::filesystem;

// Gathers a whole search in the order it reports its names. firstResult keeps what First returned,
// so a caller can tell a failed start from a search that merely ran out; the error that ends the
// later Next calls is dropped.
std::vector<std::string> Search(const std::string& mask, uint8_t attributeMask, host::DosError& firstResult) {
  host::DirectorySearch search;
  host::SearchRec found;
  std::vector<std::string> names;
  firstResult = search.First(mask, attributeMask, found);
  // Next is called only after a kOk, so a failing First gives an empty list and found is never
  // read unfilled.
  for (host::DosError error = firstResult; error == status::kOk; error = search.Next(found))
    names.push_back(found.name);
  return names;
}

std::vector<std::string> Search(const std::string& mask, uint8_t attributeMask = 0) {
  // Needs no start value: the three-argument overload assigns it before its loop reads it.
  host::DosError ignored;
  return Search(mask, attributeMask, ignored);
}

using Names = std::vector<std::string>;

class DosSearch : public ::testing::Test {
 protected:
  // The tests search with relative masks, so the scratch directory has to be current before any of
  // them runs. The host names mix upper and lower case on purpose, since the reported names are
  // upper case.
  void SetUp() override {
    dir_.Enter();
    WriteFileBytes(dir_ / "A.PAS", "aaaa");
    WriteFileBytes(dir_ / "b.pas", "bb");
    // Ten characters before the dot, over the limit of eight, so no expected list holds it. The
    // next name fails 8.3 for its two dots.
    WriteFileBytes(dir_ / "longername.pas", "");
    WriteFileBytes(dir_ / "x.y.pas", "");
    WriteFileBytes(dir_ / "README", "");
    WriteFileBytes(dir_ / ".secret", "");
    fs::create_directory(dir_ / "src");
    WriteFileBytes(dir_ / "src" / "Unit1.Pas", "u");
    // A directory whose name has an extension, to tell the masks "S*" and "*.*" apart.
    fs::create_directory(dir_ / "sub.dir");
  }
  ScratchDir dir_;
};

TEST_F(DosSearch, OnlyDosNamesMatchAndAreReportedUpperCase) {
  EXPECT_EQ(Search("*.PAS"), (Names{"A.PAS", "B.PAS"}));
  EXPECT_EQ(Search("*.pas"), (Names{"A.PAS", "B.PAS"}));
  EXPECT_EQ(Search("?.PAS"), (Names{"A.PAS", "B.PAS"}));
  EXPECT_EQ(Search("b.PAS"), (Names{"B.PAS"}));
  EXPECT_EQ(Search("*.*"), (Names{"A.PAS", "B.PAS", "README"}));
  // A mask without a dot asks for an empty extension, so README matches and A.PAS does not.
  EXPECT_EQ(Search("*"), (Names{"README"}));
  EXPECT_EQ(Search("SRC\\*.*"), (Names{"UNIT1.PAS"}));
  // A host path with forward slashes works as the directory part too, and the mask after it still
  // ignores case.
  EXPECT_EQ(Search((dir_.path() / "src" / "u*.p*").string()), (Names{"UNIT1.PAS"}));
}

TEST_F(DosSearch, RecordsCarrySizeTimeAndAttributes) {
  host::DirectorySearch search;
  host::SearchRec found;
  ASSERT_EQ(search.First("a.pas", 0, found), status::kOk);
  EXPECT_EQ(found.name, "A.PAS");
  EXPECT_EQ(found.size, 4);
  EXPECT_EQ(found.attributes, attr::kArchive);
  uint32_t packed = 0;
  ASSERT_EQ(host::GetFileDateTime("A.PAS", packed), status::kOk);
  EXPECT_EQ(found.packedTime, packed);
  EXPECT_EQ(search.Next(found), status::kNoMoreFiles);
  // A finished search stays finished: asking again gives the same error and does not start over.
  EXPECT_EQ(search.Next(found), status::kNoMoreFiles);

  ASSERT_EQ(host::SetAttributes("B.PAS", attr::kReadOnly), status::kOk);
  ASSERT_EQ(search.First("B.PAS", 0, found), status::kOk);
  // Only kReadOnly was set, yet kArchive is reported with it.
  EXPECT_EQ(found.attributes, attr::kReadOnly | attr::kArchive);
}

TEST_F(DosSearch, AttributeMaskAddsDirectoriesAndDotEntries) {
  EXPECT_EQ(Search("*.*", attr::kDirectory), (Names{".", "..", "A.PAS", "B.PAS", "README", "SRC", "SUB.DIR"}));
  EXPECT_EQ(Search("S*", attr::kDirectory), (Names{"SRC"}));
  EXPECT_EQ(Search("SRC\\*.*", attr::kDirectory), (Names{".", "..", "UNIT1.PAS"}));
  // The dot entries must match the mask like other names: "*.*" lets them in, "*.PAS" does not.
  EXPECT_EQ(Search("SRC\\*.PAS", attr::kDirectory), (Names{"UNIT1.PAS"}));
  // Without the directory bit in the mask, neither the dot entries nor subdirectories appear,
  // while plain files still do.
  EXPECT_EQ(Search("SRC\\*.*", 0x2F), (Names{"UNIT1.PAS"}));
  // The volume label bit alone turns plain files off as well, so the list is empty although three
  // files would match.
  EXPECT_EQ(Search("*.*", attr::kVolumeLabel), Names{});
  // Hidden host names start with "." and so are never 8.3 names: no mask
  // brings them into a search.
  EXPECT_EQ(Search("*.*", attr::kAnyFile), (Names{".", "..", "A.PAS", "B.PAS", "README", "SRC", "SUB.DIR"}));
  uint8_t attributes = 0;
  // The file can still be reached by its name in another case, though no search lists it. Its
  // leading dot is what makes it hidden.
  ASSERT_EQ(host::GetAttributes(".SECRET", attributes), status::kOk);
  EXPECT_EQ(attributes, attr::kHidden | attr::kArchive);
}

TEST(DosSearchRoot, RootHasNoDotEntries) {
  // Reads the machine's real root directory, so the test can't expect exact names. It needs at
  // least one entry there with an 8.3 name, or the loop would check nothing.
  Names names = Search("\\*.*", attr::kDirectory);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
}

TEST_F(DosSearch, EndsAndFailsWithDosErrors) {
  host::DosError error = status::kOk;
  EXPECT_EQ(Search("*.XYZ", 0, error), Names{});
  // An existing directory without a match gives kNoMoreFiles from First itself, not a
  // file-not-found error.
  EXPECT_EQ(error, status::kNoMoreFiles);
  Search("NODIR\\*.*", 0, error);
  EXPECT_EQ(error, status::kPathNotFound);
  // README exists but is a file, so using it as a directory counts as a missing path.
  Search("README\\*.*", 0, error);
  EXPECT_EQ(error, status::kPathNotFound);
  Search("C:\\*.*", 0, error);
  EXPECT_EQ(error, status::kInvalidDrive);
  // Nothing follows the last backslash, and an empty mask matches no name; it does not stand for
  // the whole directory.
  Search("SRC\\", 0, error);
  EXPECT_EQ(error, status::kNoMoreFiles);
}

TEST_F(DosSearch, NamesDifferingOnlyInCaseAreReportedOnceAsTheFileTheNameOpens) {
  // Each twin is 15 bytes long, against 4 for A.PAS and 2 for b.pas, so comparing sizes shows
  // which file of a pair was reported. This needs a host file system that tells case apart.
  WriteFileBytes(dir_ / "a.pas", "lower case twin");
  WriteFileBytes(dir_ / "B.Pas", "mixed-case twin");
  for (const char* name : {"A.PAS", "B.PAS"}) {
    host::DirectorySearch search;
    host::SearchRec found;
    ASSERT_EQ(search.First(name, 0, found), status::kOk);
    int64_t size = 0;
    ASSERT_EQ(host::GetFileSize(found.name, size), status::kOk);
    EXPECT_EQ(found.size, size) << name;
    EXPECT_EQ(search.Next(found), status::kNoMoreFiles);
  }
}

TEST_F(DosSearch, SpecialFilesAndBrokenLinksAreSkipped) {
  // A pipe and a link to nothing both have valid 8.3 names that match the mask, so only their kind
  // can keep them out. The link to A.PAS is listed under its own name.
  ASSERT_EQ(mkfifo((dir_ / "PIPE.PAS").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "gone", dir_ / "LINK.PAS");
  fs::create_symlink(dir_ / "A.PAS", dir_ / "GOOD.PAS");
  EXPECT_EQ(Search("*.PAS"), (Names{"A.PAS", "B.PAS", "GOOD.PAS"}));
}

}  // namespace
