#pragma once

class MChatItemData;

// A row's ✕ goes ahead only as far as the installed close gate lets it: a
// refused close leaves the row, and its chat, as they were.
class UIChatRowCloseGate
{
public:
    // True without a gate; false when the gate refused (and showed why).
    static bool MayClose(const MChatItemData* item);
};
