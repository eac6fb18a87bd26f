// A stand-in for the game's executable or the host's library in the game
// folders that the checker is tested in: what matters is its version
// resource, not its code.
#ifdef STAND_IN_LIBRARY
extern "C" __declspec(dllexport) int standIn() {
    return 0;
}
#else
int main() {
    return 0;
}
#endif
