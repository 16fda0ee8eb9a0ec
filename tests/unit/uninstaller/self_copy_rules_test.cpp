#include "uninstaller/self_copy_rules.h"

#include <gtest/gtest.h>

#include "uninstall/log_choice.h"

namespace {

// The original hands its own command line on and adds the link: the copy
// reads the arguments as the original read them, and finds the link.
TEST(ParseSelfCopyLink, TheCopyReadsTheOriginalsArgumentsAndTheLink) {
    const struct {
        const char* original;
        bool silent;
        const char* target;
        const char* report;
    } cases[] = {
        {"\"C:\\Program Files\\Common Files\\App\\Vazararo.exe\" \"My App\"", false, "My App", ""},
        {"C:\\W\\Vazararo.exe", false, "", ""},
        {"\"C:\\a b\\Vazararo.exe\" /S \"My App\" /LOG=\"C:\\r t.txt\"", true, "My App", "C:\\r t.txt"},
        {"Vazararo.exe  /s   C:\\W\\App.uns ", true, "C:\\W\\App.uns", ""},
    };
    const std::string original = "C:\\Program Files\\Common Files\\Gr\xC3\xBC\xC3\x9F App\\Vazararo.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        std::string line = std::string(c.original) + " \"/_COPYOF=124,36," + original + "\"";
        UninstallArguments a = ParseUninstallArguments(line.c_str());
        EXPECT_EQ(a.silent, c.silent);
        EXPECT_EQ(a.target, c.target);
        EXPECT_EQ(a.reportFile, c.report);
        SelfCopyLink link;
        ASSERT_TRUE(ParseSelfCopyLink(a.copyOf, &link)) << a.copyOf.c_str();
        EXPECT_EQ(link.original, original.c_str());
        EXPECT_EQ(link.process, 124u);
        EXPECT_EQ(link.codePipe, 36u);
    }
}

// Typed by hand or cut short, the switch makes no copy run: the program then
// runs as itself.
TEST(ParseSelfCopyLink, AnythingButTheOriginalsFormIsRefused) {
    for (const char* value : {"", "C:\\W\\Vazararo.exe", "1,2", "1,2,", ",2,C:\\V.exe", "1,,C:\\V.exe", "0,2,C:\\V.exe",
                              "x1,2,C:\\V.exe", "-1,2,C:\\V.exe", "1, 2,C:\\V.exe", "99999999999,2,C:\\V.exe"}) {
        SelfCopyLink link;
        EXPECT_FALSE(ParseSelfCopyLink(value, &link)) << value;
    }
    SelfCopyLink link;
    ASSERT_TRUE(ParseSelfCopyLink("7,8,C:\\a,b\\V.exe", &link));
    EXPECT_EQ(link.original, "C:\\a,b\\V.exe") << "a comma in the path stays";
}

}  // namespace
