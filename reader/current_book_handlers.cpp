// SPDX-License-Identifier: GPL-2.0-or-later
// bookDescriptor: the descriptor of the book module in use.
#include "app/main_window.h"

#include "modules/module_catalog.h"

const IniFile& TGlOkno::bookDescriptor()
{
    return bookDescriptorFile_.load(moduleDescriptorPath(state.ProgramFolder, KindFolder::Books, state.CurrentBook));
}
