# Stands for a test that needs an X server of its own when xvfb-run was not there at configure time: it
# fails and says why, rather than the test being left out.
message(FATAL_ERROR "${TEST} needs xvfb-run, which was not found when this build was configured. "
                    "Install it (scripts/install-deps.sh installs the xvfb package) and configure again.")
