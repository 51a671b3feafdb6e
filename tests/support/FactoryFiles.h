#pragma once

#include "model/BankIndex.h"
#include "model/ObjectType.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

/** The generated factory bank of a type, read from the build's factory folder. */
inline Bytes factoryBankFile (int typeCode)
{
    std::ifstream in (std::string (ZK7_FACTORY_DIR) + "/" + objectTypeInfo (typeCode)->cliName + ".bank", std::ios::binary);
    return Bytes (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

/** The factory program bank with one digit of a record's opener changed ("0100" becomes "0190"):
    that record cannot be found, and the one before it no longer ends before the next. */
inline Bytes factoryProgramsWithDamagedOpener (int id)
{
    auto damaged = factoryBankFile (typeProgram);
    char opener[16];
    std::snprintf (opener, sizeof (opener), "Prog*Dat*>%04d", id);
    const auto at = std::search (damaged.begin(), damaged.end(), opener, opener + 14);
    if (at != damaged.end())
        *(at + 12) = '9';
    return damaged;
}

inline BankIndex factoryIndex (int typeCode)
{
    BankIndex index;
    index.build (typeCode, factoryBankFile (typeCode), objectTypeInfo (typeCode)->maxId);
    return index;
}
