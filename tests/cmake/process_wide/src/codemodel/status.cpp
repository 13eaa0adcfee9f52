// A codemodel file that reads the routine's name from the process-wide value
// (declared by a header it reaches some other way): the check refuses it. The
// style's member of that name is no such value.
bool IsLogCall(const AddIn::HandlerStyle& style, std::string_view text) {
    if (text == style.g_sRoutine) return true;
    return text == g_sRoutine;
}
