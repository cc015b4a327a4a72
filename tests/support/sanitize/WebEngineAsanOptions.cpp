// Linked only into the sanitizer build of the web-page test program. The web engine library deletes some
// of its own objects through a pointer of another size than it made them with; the sanitizer's check of
// that pairing would end every test in that library's code, so it is off for this program only.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
