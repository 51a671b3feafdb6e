/*
 * Keeps the instrument's global settings as four 200-byte parts and answers FX chain questions
 * over the chain bank. decodeChain caches one chain's unit types and control list position, and
 * the unit getters read that cache, so they describe whichever chain was decoded last. The
 * category lists are built once, on the first category request.
 */
#include "model/OtherObjects.h"

GlobalBlocks::GlobalBlocks()
{
    for (auto& part : parts)
        part.assign (PART_SIZE, 0);
}

void GlobalBlocks::setPart (int part, const Bytes& data)
{
    if (part < 1 || part > 4)
        return;
    parts[(size_t) part - 1] = data;
    // Listeners read the part number, 1..4, from changeStatus.
    changeStatus = part;
    sendChangeMessage();
}

int FxChainBank::findChainStart (int id) const
{
    return fxchain::findChainStart (bank.getRecord (id));
}

void FxChainBank::decodeChain (int id)
{
    const auto decoded = fxchain::decode (bank.getRecord (id));
    unitTypes.clear();
    for (const auto& unit : decoded.units)
        unitTypes.push_back (unit.type);
    controlListPosition = decoded.controlListPosition;
}

int FxChainBank::getControlListSize (int id)
{
    decodeChain (id);
    return fxchain::controlListSize (bank.getRecord (id), controlListPosition);
}

Bytes FxChainBank::getControlBlock (int id)
{
    decodeChain (id);
    return fxchain::controlList (bank.getRecord (id));
}

void FxChainBank::buildCategories()
{
    for (auto& list : categories)
        list.clear();

    for (int id = 0; id <= 8119; ++id)
    {
        if (! bank.exists (id))
            continue;
        decodeChain (id);
        // Chains of 16 or more units go into no category.
        if (getUnitCount() >= 16)
            continue;
        // An ID is added once per matching unit, so one chain can appear more than once in a list.
        for (int i = 0; i < getUnitCount(); ++i)
            for (const int category : fxchain::categoriesOfCode (getUnitCode (i)))
                categories[(size_t) category - 1].push_back (id);
    }
    categoriesBuilt = true;
}

std::vector<int> FxChainBank::getChainsInCategory (const std::string& name)
{
    if (! categoriesBuilt)
        buildCategories();
    for (int c = 1; c <= FX_CATEGORY_COUNT; ++c)
        if (fxCategoryName (c) == name)
            return categories[(size_t) c - 1];
    return {};
}
