// The programs' version: the number both report logs begin with, the editor's version resource and the release archive's name (tools/package.sh reads it here).
#pragma once

// Written once, as a plain number: resource scripts and tools/package.sh read it too.
#define V2_PROGRAM_VERSION 262

#define V2_VERSION_STRINGIZE_(x) #x
#define V2_VERSION_STRINGIZE(x) V2_VERSION_STRINGIZE_(x)
// "262"
#define V2_PROGRAM_VERSION_TEXT V2_VERSION_STRINGIZE(V2_PROGRAM_VERSION)
// 2, 6, 2, 0: the version resource's four numbers, one digit each.
#define V2_PROGRAM_VERSION_PARTS \
    V2_PROGRAM_VERSION / 100, V2_PROGRAM_VERSION / 10 % 10, V2_PROGRAM_VERSION % 10, 0
