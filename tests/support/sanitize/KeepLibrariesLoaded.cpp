// Linked only into the sanitizer build of the test programs that draw with OpenGL or show a web page.
// Mesa's driver and the Qt plugins are unloaded when the program ends, before the leak check runs: what
// their own globals still hold then shows as leaked from an "unknown module", which no suppression can
// name. Keeping every library loaded until the process ends lets the check see those blocks as held and
// still name every block that our code loses.
extern "C" int dlclose(void*) {
    return 0;
}
