// Crashes on purpose: its test proves that a crash makes a test fail.
int main(int argc, char**)
{
    volatile int* nowhere = nullptr;
    if (argc > 0)
        *nowhere = 1;
    return 0;
}
