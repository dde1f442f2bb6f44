// The database sheet's page table lives in DbPlaceholderPages.cpp; every page is built, none is a stand-in any more.
#pragma once

#include "editor/database/DbPage.h"
