// A window that lists the projects of the process-wide IDE root instead of
// its own context's: the check refuses it.
void frmQZAddIn::ListProjects() {
    vbide::VBProjects& projects = vb::Deref(g_VBInst).VBProjects();
}
