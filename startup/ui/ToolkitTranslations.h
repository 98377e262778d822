#pragma once

namespace vm {

// The program speaks Traditional Chinese, its toolkit too: the program's
// locale becomes zh_TW and the toolkit's own zh_TW translations (from the
// toolkit's translations folder) are installed, so the standard dialogs (the
// save dialog of an export) and their buttons read in Chinese. False when no
// translation could be loaded; the toolkit then keeps its English texts.
bool InstallToolkitTranslations();

}  // namespace vm
