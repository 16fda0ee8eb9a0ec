// The shell's folder dialog with a "&Create" button: the button makes the named
// folder (nested levels too) and the dialog reopens with it selected.
#include "ui/folder_browser.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "support/error_box.h"
#include "support/files.h"
#include "state/ids_and_texts.h"
#include "support/paths.h"
#include "ui/dialogs.h"
#include "ui/folder_browser_rules.h"

namespace {

const char kCreateCaption[] = "Create New Folder";

// One browse dialog is open at a time; its callback and procedure share this.
struct BrowseStateRecord {
    // Follows the tree's selection and each created or existing folder named in Create; empty when
    // the last selected item had no file-system path.
    Text CurrentFolder;
    Text InitialSelection;
    // Set only when Create made the folder; BrowseForFolder's loop then reopens the dialog.
    bool FolderCreated = false;
    HWND CreateButton = nullptr;
    HFONT ButtonFont = nullptr;
};
BrowseStateRecord BrowseState;

// Returns an empty text for a null item, an item without a file-system path, or a failed UTF-8
// conversion.
Text ItemPath(LPCITEMIDLIST item) {
    wchar_t wide[MAX_PATH + 1];
    char path[kUtf8PathBytes] = "";
    if (!item || !SHGetPathFromIDListW(item, wide) || !WideToUtf8(wide, -1, path, sizeof path)) return Text();
    return Text(path);
}

// Selects by item ID list (wParam FALSE), parsed through the desktop folder; the list is freed
// right after because SendMessageW is synchronous. Any failed step leaves the selection as it was.
void SelectPathInTree(HWND dialog, const Text& path) {
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return;
    WCHAR wide[MAX_PATH + 1];
    if (MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH + 1) > 0) {
        LPITEMIDLIST item = nullptr;
        if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &item, nullptr)) && item) {
            SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(item));
            CoTaskMemFree(item);
        }
    }
    desktop->Release();
}

void ShowRefusal(HWND dialog, const Text& text) {
    ErrorBoxKind box = kRefusedInputBox;
    box.caption = kCreateCaption;
    ShowErrorBox(box, text, dialog);
}

void ShowCannotCreate(HWND dialog) {
    char text[512];
    PlatErrorText(kErrCannotMake, text, sizeof text);  // "The directory or file cannot be created."
    ShowRefusal(dialog, text);
}

// Closing as cancelled lets BrowseForFolder reopen the dialog on the new folder.
void DismissAsCancelled(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }

// The prompt shows the current folder and the name starts empty; cancelling or entering nothing
// does nothing.
void CreateFolderCommand(HWND dialog) {
    Text name;
    if (!QueryText(dialog, kCreateCaption, BrowseState.CurrentFolder, name) || name.empty()) return;
    // For example, current "C:\Apps" and name "New\Sub" give "C:\Apps\New\Sub".
    Text path = NewFolderPath(BrowseState.CurrentFolder, name);
    if (IsExistingDirectory(path)) {
        ShowRefusal(dialog, Text("Folder ") + path + " already exists");
        SelectPathInTree(dialog, path);
        // The tree's selection notice may come late or not at all (Wine's tree
        // does not always follow a selection by item); the folder the user was
        // told about is the current one either way.
        BrowseState.CurrentFolder = path;
        EnableWindow(BrowseState.CreateButton, TRUE);
        return;
    }
    // An invalid path skips creation, so the existence check below fails and the cannot-create box
    // shows. FolderCreated then stays false, and the posted cancel makes BrowseForFolder return an
    // empty text.
    if (IsValidFolderPath(path)) CreateDirectoryPath(path);
    if (IsExistingDirectory(path)) {
        BrowseState.CurrentFolder = path;
        BrowseState.FolderCreated = true;
    } else {
        ShowCannotCreate(dialog);
    }
    DismissAsCancelled(dialog);
}

// Replaces the shell dialog's window procedure; DefDlgProcW still passes every other message to
// the dialog procedure the shell gave it.
LRESULT CALLBACK BrowseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && wParam == kCreateFolderButtonId) {
        CreateFolderCommand(dialog);
        return 0;
    }
    return DefDlgProcW(dialog, message, wParam, lParam);
}

void AddCreateButton(HWND dialog) {
    BrowseState.FolderCreated = false;
    RECT client;
    GetClientRect(dialog, &client);
    // Placed at fixed unscaled pixels: 12 from the left, 36 above the client bottom, 80 by 23.
    HWND button = CreateWindowExW(0, L"Button", L"&Create", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 12,
                                  client.bottom - 36, 80, 23, dialog, reinterpret_cast<HMENU>(kCreateFolderButtonId),
                                  GetModuleHandleW(nullptr), nullptr);
    PostMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(BrowseState.ButtonFont), TRUE);
    // Enabled only when the folder the dialog opens on exists; selection changes re-enable it
    // later.
    EnableWindow(button, IsExistingDirectory(BrowseState.CurrentFolder) ? TRUE : FALSE);
    SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BrowseDialogProc));
    BrowseState.CreateButton = button;
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM parameter, LPARAM) {
    if (message == BFFM_INITIALIZED) {
        // The wide copy lives to the end of this block, which covers both synchronous sends;
        // wParam TRUE makes the selection a path string.
        Wide initial(BrowseState.InitialSelection.c_str());
        LPARAM selection = reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(initial));
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, selection);
        SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, selection);
        AddCreateButton(dialog);
    } else if (message == BFFM_SELCHANGED) {
        Text path = ItemPath(reinterpret_cast<LPCITEMIDLIST>(parameter));
        SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0,
                     reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(Wide(path.c_str()))));
        BrowseState.CurrentFolder = path;
        // Disabled when the new selection has no file-system path.
        EnableWindow(BrowseState.CreateButton, path.empty() ? FALSE : TRUE);
    }
    return 0;
}

}  // namespace

// Each pass of the loop opens one dialog; a successful Create closes it and the next pass reopens
// it on the new folder with fresh state, freeing the previous pass's item.
Text BrowseForFolder(WindowHandle owner, const Text& initial, const Text& title, FontHandle font) {
    Text displayTitle = title.empty() ? Text("Select a folder from the list below:") : title;
    BrowseState.CurrentFolder = initial;
    LPITEMIDLIST item = nullptr;
    do {
        if (item) CoTaskMemFree(item);
        // A drive left as "C:" gets its root back from InitialSelectionFor, and NewFolderPath then
        // adds one backslash.
        BrowseState.CurrentFolder = WithoutTrailingBackslash(BrowseState.CurrentFolder);
        BrowseState.InitialSelection = InitialSelectionFor(BrowseState.CurrentFolder);
        BrowseState.ButtonFont = static_cast<HFONT>(font);
        BrowseState.FolderCreated = false;
        BrowseState.CreateButton = nullptr;
        BROWSEINFOW info = {};
        Wide wideTitle(displayTitle.c_str());
        info.hwndOwner = static_cast<HWND>(owner);
        info.lpszTitle = wideTitle;
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        info.lpfn = BrowseCallback;
        item = SHBrowseForFolderW(&info);
    } while (BrowseState.FolderCreated);
    if (!item) return Text();
    Text result = BrowseState.CurrentFolder;
    // Empty only when the last selection had no file-system path: the returned item is tried next,
    // then the initial folder.
    if (result.empty()) {
        Text path = ItemPath(item);
        result = path.empty() ? initial : WithTrailingBackslash(path);
    }
    CoTaskMemFree(item);
    return result;
}
