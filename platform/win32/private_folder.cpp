// Folders other users cannot reach into: the uninstaller runs its copy from
// one in the temporary folder, which every user may write when a deployment
// system runs it as SYSTEM with %TEMP% in the Windows folder.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace {

// The ACL with one full-control entry for each of the three, inherited by
// files and folders made inside.
struct PrivateAcl {
    union {
        ACL acl;
        DWORD align[(sizeof(ACL) + 3 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE)) / sizeof(DWORD) + 1];
    };
};

PlatError TokenUserSid(BYTE* sid, DWORD size) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return GetLastError();
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } info;
    DWORD got = 0;
    PlatError result = GetTokenInformation(token, TokenUser, &info, sizeof info, &got) &&
                               CopySid(size, sid, info.user.User.Sid)
                           ? 0
                           : GetLastError();
    CloseHandle(token);
    return result;
}

}  // namespace

PlatError PlatCreatePrivateFolder(const char* name) {
    BYTE sids[3][SECURITY_MAX_SID_SIZE];
    DWORD adminsSize = SECURITY_MAX_SID_SIZE, systemSize = SECURITY_MAX_SID_SIZE;
    if (PlatError e = TokenUserSid(sids[0], SECURITY_MAX_SID_SIZE)) return e;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sids[1], &adminsSize) ||
        !CreateWellKnownSid(WinLocalSystemSid, nullptr, sids[2], &systemSize))
        return GetLastError();
    PrivateAcl dacl;
    if (!InitializeAcl(&dacl.acl, sizeof dacl, ACL_REVISION)) return GetLastError();
    for (BYTE* sid : sids)
        if (!AddAccessAllowedAceEx(&dacl.acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                                   FILE_ALL_ACCESS, sid))
            return GetLastError();
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, &dacl.acl, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return GetLastError();
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    return CreateDirectoryW(Wide(name), &attributes) ? 0 : GetLastError();
}
