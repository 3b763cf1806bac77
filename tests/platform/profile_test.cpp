/*
 * Checks reading and writing of INI files through the GetPrivateProfile and WritePrivateProfile
 * functions and through profile_document, which holds one file's content in memory until it is
 * saved. The tests put exact bytes into a file in a temporary directory, make the calls, and
 * compare the returned value or the whole file byte for byte. Reading is lenient about blanks,
 * case and line ends, while writing must leave every line it does not change as it was, and a
 * failed write must leave the old file.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/fixtures.h"

namespace {

using fixtures::read_file;
using fixtures::write_file;

// One lookup in a file with the given bytes. The test passes "d" as the default, so an expected
// "d" means that the key was not found, while an expected "" means that it was found with an empty
// value.
struct read_case {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};

// The search stops at the first section of the name, even if the key stands only in a second one:
// "[S]\r\n[S]\r\nk=1" gives the default. One matching pair of outer quotes is removed after the
// blanks around the value, so blanks inside the quotes survive and ""x"" becomes "x" with its
// quotes.
TEST(GetPrivateProfileStringA, ReadsAsTheProfileFormatDoes) {
    const read_case cases[] = {
        {"plain", "[S]\r\nk=val1\r\n", "S", "k", "val1"},
        {"case ignored", "[S]\r\nk=val1\r\n", "s", "K", "val1"},
        {"blanks around arguments ignored", "[S]\r\nk=val1\r\n", " S ", " k ", "val1"},
        {"tab in argument is not a blank", "[S]\r\nk=val1\r\n", "S", "\tk", "d"},
        {"blanks around key and value", "[S]\r\n \t k  =\t value \t\r\n", "S", "k", "value"},
        {"value holds equals", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        {"comment never matches", "[S]\r\n;k=1\r\n  ;j=2\r\n", "S", ";k", "d"},
        {"indented comment", "[S]\r\n;k=1\r\n  ;j=2\r\n", "S", "j", "d"},
        {"lines before any section", "k=0\r\n[S]\r\nk=1\r\n", "", "k", "d"},
        {"empty section name", "[]\r\nk=1\r\n", "", "k", "1"},
        {"first duplicate key wins", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "1"},
        {"only first duplicate section counts", "[S]\r\n[S]\r\nk=1\r\n", "S", "k", "d"},
        {"text after bracket ignored", "[S]k=1\r\n", "S", "k", "d"},
        {"indented header", "  [ S\t]\r\nk=1\r\n", "S", "k", "1"},
        {"header without bracket", "[S  \r\nk=1\r\n", "S", "k", "1"},
        {"CR alone ends lines", "[S]\rk=1\r", "S", "k", "1"},
        {"LF alone ends lines", "[S]\nk=1\n", "S", "k", "1"},
        {"empty value", "[S]\r\nk=\r\n", "S", "k", ""},
        {"outer quotes removed", "[S]\r\nk=  \"   v   \"  \r\n", "S", "k", "   v   "},
        {"mismatched quotes kept", "[S]\r\nk=\"x'\r\n", "S", "k", "\"x'"},
        {"only the outer pair", "[S]\r\nk=\"\"x\"\"\r\n", "S", "k", "\"x\""},
        {"semicolon inside value", "[S]\r\nk=v ;c\r\n", "S", "k", "v ;c"},
        {"other section", "[T]\r\nk=1\r\n[S]\r\nj=2\r\n", "S", "k", "d"},
    };
    fixtures::temp_dir dir;
    const std::string file = dir / "t.ini";
    for (const auto& c : cases) {
        // The same path is rewritten for each case, so a reader that kept an earlier case's
        // content would fail here.
        write_file(file, c.file);
        EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, "d", 100, file), c.expected) << c.name;
    }
}

TEST(GetPrivateProfileStringA, CutsToTheBufferAndTrimsTheDefault) {
    fixtures::temp_dir dir;
    const std::string file = dir / "t.ini";
    write_file(file, "[S]\r\nk=val1\r\n");
    // The size counts the terminating null as the Windows function does: 5 holds all of "val1", 4
    // leaves room for "val", and 1 for nothing. Size 0 must give an empty string too, and not wrap
    // around when one is taken off.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", 5, file), "val1");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", 4, file), "val");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", 1, file), "");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", 0, file), "");
    // Only trailing blanks of the default are cut; the leading ones stay, and a default of one
    // blank becomes empty.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "   default    ", 100, dir / "missing.ini"), "   default");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", " ", 255, dir / "missing.ini"), "");
}

// The number wraps at 2^32: 4294967297 is 2^32 + 1 and gives 1. Conversion stops at the first
// character that does not fit, so "42A94967297" gives 42. Text with no leading number gives 0, not
// the default; an empty value does give the default. "0x10" is read as hexadecimal, but "010" is
// decimal 10.
TEST(GetPrivateProfileIntA, ConvertsTheLeadingNumberModulo32Bits) {
    const struct {
        std::string value;
        std::int32_t default_value;
        std::int32_t expected;
    } cases[] = {
        {"1", -1, 1},
        {"-1", 1, -1},
        {"+1", -1, 1},
        {"4294967296", -1, 0},
        {"4294967297", -1, 1},
        {"-4294967297", 1, -1},
        {"42A94967297", -1, 42},
        {"B4294967297", -1, 0},
        {"  12 ", 0, 12},
        {"\"12\"", 0, 12},
        {"0x10", 0, 16},
        {"010", 0, 10},
        {"12abc", 7, 12},
        {"", 7, 7},
        {"-40000", 0, -40000},
    };
    fixtures::temp_dir dir;
    const std::string file = dir / "t.ini";
    for (const auto& c : cases) {
        write_file(file, "[S]\r\nk=" + c.value + "\r\n");
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", c.default_value, file), c.expected) << "value '" << c.value << "'";
    }
    // An absent key and an absent file both give the default unchanged.
    EXPECT_EQ(GetPrivateProfileIntA("S", "missing", -1, file), -1);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 5, dir / "nofile.ini"), 5);
}

// One write of a test case; a case makes its writes in order on the same file.
struct write_call {
    std::string section, key, value;
};

// A changed key keeps its place and its spelling, and a new one goes behind the last key of its
// section, before any blank line: z=3 lands right after x=1 and not next to [B]. A line that is
// written ends in CR LF even among LF lines, and an unended last line is ended before anything
// follows it.
TEST(WritePrivateProfileStringA, KeepsEverythingElseOfTheFile) {
    const struct {
        const char* name;
        const char* before;  // nullptr: no file
        std::vector<write_call> calls;
        std::string after;
    } cases[] = {
        {"new file", nullptr, {{"S", "k", "v"}}, "[S]\r\nk=v\r\n"},
        {"empty file, empty value", "", {{"S", "k", ""}}, "[S]\r\nk=\r\n"},
        {"sections in order",
         nullptr,
         {{"App1", "key1", "string1"},
          {"App1", "key2", "string2"},
          {"App2", "key4", "string4"},
          {"App3", "key5", "string5"}},
         "[App1]\r\nkey1=string1\r\nkey2=string2\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
        {"new keys after the last key",
         "[S]\r\nb=value\r\na=value\r\n",
         {{"S", "z", ""}, {"S", "b", ""}, {"S", "y", ""}, {"S", "a", ""}},
         "[S]\r\nb=\r\na=\r\nz=\r\ny=\r\n"},
        {"comments stay where they are",
         ";c0\r\n[S]\r\n;c1\r\nb=v\r\n;c2\r\na=v\r\n",
         {{"S", "z", ""}, {"S", "y", ""}, {"S", "a", ""}, {"S", "b", ""}},
         ";c0\r\n[S]\r\n;c1\r\nb=\r\n;c2\r\na=\r\nz=\r\ny=\r\n"},
        {"existing spelling kept, last line ended",
         "[SectionName]\r\nTestKey=TestValue",
         {{"SECTIONNAME", "TESTKEY", "TestValue2"}},
         "[SectionName]\r\nTestKey=TestValue2\r\n"},
        {"blanks of names dropped, of value kept",
         nullptr,
         {{"   sec   ", "  key  ", " value "}},
         "[sec]\r\nkey= value \r\n"},
        {"new section after an unended line", "[A]\r\nx=1", {{"B", "k", "v"}}, "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new key before the next section",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
         {{"A", "z", "3"}},
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"unparsed text and LF endings kept",
         "junk\n\x01\x02 bytes\n[S]\nk=1\n",
         {{"S", "k", "2"}},
         "junk\n\x01\x02 bytes\n[S]\nk=2\r\n"},
    };
    fixtures::temp_dir dir;
    const std::string file = dir / "t.ini";
    for (const auto& c : cases) {
        // The last case's file must go, because a case with a null before starts without a file,
        // which differs from one that starts with an empty file.
        std::filesystem::remove(file);
        if (c.before) write_file(file, c.before);
        for (const auto& call : c.calls)
            ASSERT_TRUE(WritePrivateProfileStringA(call.section, call.key, call.value, file)) << c.name;
        EXPECT_EQ(read_file(file), c.after) << c.name;

        // The same writes on one document in memory, saved once, give the same bytes, and the
        // document answers as the file read afresh does.
        std::filesystem::remove(file);
        if (c.before) write_file(file, c.before);
        platform::profile_document document(file);
        for (const auto& call : c.calls) ASSERT_TRUE(document.write(call.section, call.key, call.value)) << c.name;
        ASSERT_TRUE(document.save(file)) << c.name;
        EXPECT_EQ(read_file(file), c.after) << c.name << ", one document";
        // Compares the answers from memory with those parsed from the saved bytes. A value such as
        // " value " shows whether both treat the blanks alike.
        const platform::profile_document reread(file);
        for (const auto& call : c.calls)
            EXPECT_EQ(document.value(call.section, call.key), reread.value(call.section, call.key)) << c.name;
    }
}

// Written as it stands, the value "a\r\n[T]" would be read back as a new section T. CR and LF are
// each refused alone as well, since either one ends a line for the reader, and the check covers
// section, key and value.
TEST(WritePrivateProfileStringA, RefusesLineBreaksSoNoValueAddsLines) {
    fixtures::temp_dir dir;
    const std::string file = dir / "t.ini";
    write_file(file, "[S]\r\nk=1\r\n");
    for (const std::string& bad : std::vector<std::string>{"a\r\n[T]", "a\nb", "a\rb"}) {
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", bad, file));
        EXPECT_FALSE(WritePrivateProfileStringA("S", bad, "v", file));
        EXPECT_FALSE(WritePrivateProfileStringA(bad, "k", "v", file));
    }
    EXPECT_EQ(read_file(file), "[S]\r\nk=1\r\n");

    // A refused write must not touch the content in memory either, or a later save would carry it
    // into the file.
    platform::profile_document document(file);
    EXPECT_FALSE(document.write("S", "k", "a\r\n[T]"));
    EXPECT_EQ(document.content(), "[S]\r\nk=1\r\n");
}

TEST(WritePrivateProfileStringA, ReportsFailuresAndLeavesTheOldFileWhole) {
    fixtures::temp_dir dir;
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", dir / "nodir/t.ini"));
    std::filesystem::create_directory(dir / "isadir");
    const platform::Status into_a_directory = WritePrivateProfileStringA("S", "k", "v", dir / "isadir");
    EXPECT_FALSE(into_a_directory);
    EXPECT_FALSE(into_a_directory.reason().empty());

    // A write cut short after the temporary file was begun: the file-size limit stops it halfway.
    const std::string file = dir / "t.ini";
    write_file(file, "[S]\r\nk=old\r\n");
    platform::Status cut;
    // The new content would be 509 bytes: 5 for the header line, 2 for "k=", 500 for the value and
    // 2 for the line end. That is well past the limit of 64.
    fixtures::with_file_size_limit(64,
                                   [&] { cut = WritePrivateProfileStringA("S", "k", std::string(500, 'x'), file); });
    EXPECT_FALSE(cut);
    EXPECT_EQ(read_file(file), "[S]\r\nk=old\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    // The two are the directory isadir and t.ini; nodir was never created.
    EXPECT_EQ(entries, 2) << "the temporary file must not be left behind";
}

// Renaming a new file over the path itself would turn the link into a regular file and leave the
// target old, so the write has to reach the link's target.
TEST(WritePrivateProfileStringA, WritesThroughALinkAndKeepsIt) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    write_file(dir / "dotfiles/yakroload.ini", "[S]\r\nk=1\r\n");
    std::filesystem::create_symlink(dir / "dotfiles/yakroload.ini", dir / "yakroload.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", dir / "yakroload.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "yakroload.ini"));
    EXPECT_EQ(read_file(dir / "dotfiles/yakroload.ini"), "[S]\r\nk=2\r\n");
}

// A new file put in place of the old one would have its own mode, so the old mode must be carried
// over. The mask leaves only the permission bits, without the file type.
TEST(WritePrivateProfileStringA, KeepsThePermissionsOfTheFile) {
    fixtures::temp_dir dir;
    const std::string file = dir / "t.ini";
    write_file(file, "[S]\r\nk=1\r\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", file));
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
