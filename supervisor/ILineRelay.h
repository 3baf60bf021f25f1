#pragma once

class IAgent;
struct ProcessLineFields;

// Passes on a line that a child wrote in the exact relay form as it stands,
// without making text of it. Declining leaves the line to IAgent::DoReceive.
class ILineRelay
{
public:
    virtual ~ILineRelay() = default;
    // line runs to its line end; fields say where its names stand and its size without the line end.
    virtual bool PassOn(IAgent* from, const char* line, const ProcessLineFields& fields) = 0;
};
