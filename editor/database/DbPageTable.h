// The database sheet's page table: every page's template, dialog class and maker, and the dialog catalogue of them all.
#pragma once

#include "editor/database/DbPage.h"
