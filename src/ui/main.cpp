// The program keplo.
#include "ui/Keplo.h"

int main(int argc, char** argv) {
    return keplo::KeploMain(argc, argv);
}
