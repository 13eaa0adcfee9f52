// A table that names the context's members, and a read of one through a context.
const SettingSpec kSettings[] = {{"routine", &AddInContext::g_sRoutine}};
std::string ValueOf(const SettingSpec& s, const AddInContext& context) {
    return context.*s.text + context.g_sRoutine;
}
