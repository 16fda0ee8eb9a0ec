// The uninstaller's copy in the temporary folder under Wine: the folder's
// access list as the program sets it (Wine does not enforce it, so it is read
// back), the handles that keep the copy from being swapped, and nothing left
// behind when a step fails.
#include "uninstaller/checked_copy.h"

#include <aclapi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "scratch_folder.h"

namespace {

// Each byte becomes one wide character, which suits the ASCII scratch paths used here.
std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// With a null module this is the running test program, which serves as the image to copy.
std::wstring OwnImage() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Read and delete sharing let this open the held copy. A file that cannot be opened yields an
// empty string.
std::string Bytes(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (f != INVALID_HANDLE_VALUE && ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    return bytes;
}

// Lists the folder's entries except "." and "..". A folder that cannot be searched gives an empty
// list.
std::vector<std::wstring> Entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &data))
        if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L".."))
            names.push_back(data.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return names;
}

// The buffer stays at SECURITY_MAX_SID_SIZE; EqualSid reads only the SID's own length from it.
std::vector<BYTE> Sid(WELL_KNOWN_SID_TYPE type) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = SECURITY_MAX_SID_SIZE;
    EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size));
    return sid;
}

// The account's SID is copied at its exact length out of the token's TOKEN_USER data.
std::vector<BYTE> OwnUserSid() {
    HANDLE token;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    BYTE info[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD got = 0;
    EXPECT_TRUE(GetTokenInformation(token, ::TokenUser, info, sizeof info, &got));
    CloseHandle(token);
    PSID sid = reinterpret_cast<TOKEN_USER*>(info)->User.Sid;
    return std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
}

// A file or folder's DACL as Windows answers it.
struct Dacl {
    // read stays false when the query fails or the DACL is null; a null DACL grants everyone.
    bool read = false;
    int entries = 0;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    // Each pair holds an allow entry's SID bytes and its access mask.
    std::vector<std::pair<std::vector<BYTE>, DWORD>> allowed;

    explicit Dacl(const std::wstring& path) {
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                  nullptr, &descriptor) != ERROR_SUCCESS)
            return;
        DWORD revision = 0;
        GetSecurityDescriptorControl(descriptor, &control, &revision);
        read = dacl != nullptr;
        for (WORD i = 0; dacl && i < dacl->AceCount; ++i) {
            ACCESS_ALLOWED_ACE* ace = nullptr;
            if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace))) continue;
            ++entries;
            PSID sid = &ace->SidStart;
            // A deny entry counts as nobody's grant.
            if (ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE)
                allowed.push_back({std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid)),
                                   ace->Mask});
        }
        // The DACL lies inside the descriptor, so the SIDs are copied out before the descriptor is
        // freed.
        LocalFree(descriptor);
    }
    // Counts allow entries whose SID is none of the insiders; any such entry is a grant to someone
    // else.
    int Outsiders(const std::vector<std::vector<BYTE>>& insiders) const {
        int n = 0;
        for (const auto& entry : allowed) {
            bool inside = false;
            for (const std::vector<BYTE>& sid : insiders) inside = inside || EqualSid(const_cast<BYTE*>(entry.first.data()), const_cast<BYTE*>(sid.data()));
            n += !inside;
        }
        return n;
    }
    // True only when a single allow entry for this SID holds every bit of the mask.
    bool Grants(const std::vector<BYTE>& sid, DWORD mask) const {
        for (const auto& entry : allowed)
            if (EqualSid(const_cast<BYTE*>(entry.first.data()), const_cast<BYTE*>(sid.data())) && (entry.second & mask) == mask)
                return true;
        return false;
    }
};

struct Copy : CheckedCopy {
    // The destructor drops the copy, so each test leaves nothing behind even after a failed
    // assertion.
    ~Copy() { DropCheckedCopy(this); }
};

}  // namespace

TEST(CheckedCopy, ReadsBackAsThePrivateFolderItMeans) {
    std::wstring temp = W(ScratchFolder("temp")) + L"\\";
    Copy copy;
    ASSERT_TRUE(MakeCheckedCopy(temp.c_str(), OwnImage().c_str(), &copy));
    std::wstring folder = copy.folder;
    std::wstring name = folder.substr(temp.size());
    // The name is the 9-character "Vazararo-" followed by 32 lower-case hex digits.
    EXPECT_EQ(name.size(), 9u + 32u);
    EXPECT_EQ(name.rfind(L"Vazararo-", 0), 0u);
    EXPECT_EQ(name.find_first_not_of(L"0123456789abcdef", 9), std::wstring::npos);
    EXPECT_EQ(std::wstring(copy.file), folder + L"\\Vazararo.exe");

    // The only accounts allowed in are this account, the Administrators group and LocalSystem.
    std::vector<std::vector<BYTE>> expected = {OwnUserSid(), Sid(WinBuiltinAdministratorsSid), Sid(WinLocalSystemSid)};
    Dacl made(folder);
    ASSERT_TRUE(made.read) << "a null DACL would let everyone in";
    EXPECT_EQ(made.Outsiders(expected), 0) << "an entry for someone else";
    EXPECT_TRUE(made.Grants(expected[0], FILE_ALL_ACCESS)) << "this account";
    // Wine 8 keeps the descriptor where the file system takes extended
    // attributes; elsewhere it answers from the Unix mode (the owner and the
    // system, and Everyone when others may read), as for the plain folder.
    if (made.entries == 3) {
        // Three entries means the descriptor was kept as set, so it must also be protected and
        // grant all three full access.
        EXPECT_TRUE(made.control & SE_DACL_PROTECTED) << "nothing inherited from the temporary folder";
        for (const std::vector<BYTE>& sid : expected) EXPECT_TRUE(made.Grants(sid, FILE_ALL_ACCESS));
    }
    // A folder made with default security serves as the contrast the checks above must tell apart.
    CreateDirectoryW((temp + L"plain").c_str(), nullptr);
    Dacl plain(temp + L"plain");
    EXPECT_GT(plain.Outsiders(expected), 0) << "a folder made without a DACL of its own lets others in";
}

TEST(CheckedCopy, NobodyCanSwapRenameOrWriteItWhileHeld) {
    std::wstring temp = W(ScratchFolder("temp")) + L"\\";
    Copy copy;
    ASSERT_TRUE(MakeCheckedCopy(temp.c_str(), OwnImage().c_str(), &copy));
    // The copy holds exactly the running image's bytes.
    EXPECT_EQ(Bytes(copy.file), Bytes(OwnImage())) << "the running image's bytes";
    std::wstring file = copy.file, folder = copy.folder;
    EXPECT_FALSE(MoveFileW(file.c_str(), (temp + L"aside.exe").c_str())) << "the file renamed aside";
    EXPECT_FALSE(MoveFileW(folder.c_str(), (temp + L"aside").c_str())) << "the folder renamed aside";
    EXPECT_FALSE(DeleteFileW(file.c_str()));
    // Even with every sharing flag offered, opening the held file for writing must fail.
    HANDLE write = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(write, INVALID_HANDLE_VALUE) << "opened for writing";
    if (write != INVALID_HANDLE_VALUE) CloseHandle(write);

    // Two removals never share a folder.
    Copy second;
    ASSERT_TRUE(MakeCheckedCopy(temp.c_str(), OwnImage().c_str(), &second));
    // Each copy gets its own random folder name.
    EXPECT_NE(std::wstring(second.folder), folder);

    // Once the started copy's handle is the last, the file goes with it.
    ReleaseCheckedCopy(&copy);
    EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A step that fails (an image that cannot be read, a temporary folder that
// does not exist or is too deep for the names) leaves nothing of the copy.
TEST(CheckedCopy, AFailedStepLeavesNothing) {
    std::wstring temp = W(ScratchFolder("temp")) + L"\\";
    struct Case {
        const char* what;
        std::wstring temp, image;
    } cases[] = {
        {"no image", temp, temp + L"missing.exe"},
        {"an empty image", temp + L"empty\\", temp + L"empty\\empty.exe"},
        {"no temporary folder", temp + L"none\\", OwnImage()},
        {"too deep", temp + std::wstring(230, L'd') + L"\\", OwnImage()},
    };
    CreateDirectoryW((temp + L"empty").c_str(), nullptr);
    // A zero-byte image in its own folder supplies the "an empty image" case.
    CloseHandle(CreateFileW((temp + L"empty\\empty.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    for (const Case& c : cases) {
        Copy copy;
        EXPECT_FALSE(MakeCheckedCopy(c.temp.c_str(), c.image.c_str(), &copy)) << c.what;
        // A failed step leaves the folder name empty.
        EXPECT_EQ(copy.folder[0], L'\0') << c.what;
    }
    // The trailing backslash is cut for the search. Only the "empty" folder made above may remain,
    // with its one file, so no copy folder is left behind.
    std::vector<std::wstring> left = Entries(temp.substr(0, temp.size() - 1));
    EXPECT_EQ(left, std::vector<std::wstring>{L"empty"});
    EXPECT_EQ(Entries(temp + L"empty"), std::vector<std::wstring>{L"empty.exe"});
}

// Anything at the name fails the creation, a link included, and stays as it was.
TEST(CheckedCopy, APrivateFolderIsNeverOneThatExists) {
    std::string base = ScratchFolder("names");
    WriteFileText(base + "\\file", "the user's");
    MakeFolder(base + "\\folder");
    // An existing file or folder at the name is refused with kErrAlreadyExists, and the file's
    // contents stay as they were.
    EXPECT_EQ(PlatCreatePrivateFolder((base + "\\file").c_str()), static_cast<PlatError>(kErrAlreadyExists));
    EXPECT_EQ(PlatCreatePrivateFolder((base + "\\folder").c_str()), static_cast<PlatError>(kErrAlreadyExists));
    EXPECT_EQ(ReadFileText(base + "\\file"), "the user's");
    // Zero means the new folder was made.
    EXPECT_EQ(PlatCreatePrivateFolder((base + "\\new").c_str()), 0u);
    BYTE a[16] = {}, b[16] = {};
    ASSERT_EQ(PlatRandomBytes(a, sizeof a), 0u);
    ASSERT_EQ(PlatRandomBytes(b, sizeof b), 0u);
    // Two 16-byte draws are expected to differ.
    EXPECT_NE(memcmp(a, b, sizeof a), 0);
}
