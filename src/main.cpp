#include "shell/ui/Application.h"

int main(int argc, char* argv[]) {
    return velmora::runApplication(argc, argv);
}
