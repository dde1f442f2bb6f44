// The bundled project's attribute names (its classes and skill lists come from GameData.cpp).
#include <iterator>

#include "model/System.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

const char* const ATTRIBUTES[] = {"無", "炎", "氷", "雷", "聖"};

}  // namespace

void FillUnitTables()
{
    System.m_vecElem.resize(std::size(ATTRIBUTES));
    for (size_t i = 0; i < std::size(ATTRIBUTES); ++i)
        System.m_vecElem[i].m_szName = ATTRIBUTES[i];
}
