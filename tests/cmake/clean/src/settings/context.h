// Where the context is defined: its members carry the values' names.
struct AddInContext {
    vbide::VBE* g_VBInst = nullptr;
    std::string g_sRoutine;
};
