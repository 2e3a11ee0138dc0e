/*
 * Shrinks the folder chooser after its base class has set it up: the size is read only then, so a
 * window of 500 by 400 becomes 400 by 360.
 */
#include "optbrowse.h"

namespace {

constexpr DWORD kBrowseFlags = 0x46;  // hide read-only, overwrite prompt, own layout
constexpr int kNarrower = 100, kShorter = 40;

}  // namespace

COptionsFolderBrowse::COptionsFolderBrowse(CWnd* parent)
    : FolderBrowseDialog(TRUE, nullptr, nullptr, kBrowseFlags, nullptr, parent) {}

BOOL COptionsFolderBrowse::OnInitDialog() {
  const BOOL result = FolderBrowseDialog::OnInitDialog();
  RECT rect{};
  GetWindowRect(&rect);
  MoveWindow(rect.left, rect.top, rect.right - rect.left - kNarrower, rect.bottom - rect.top - kShorter);
  return result;
}
