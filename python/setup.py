"""The Python package pipe_head_loss, built by scikit-build from the
project's own CMake build: the calculation and its extension module
(python/CMakeLists.txt), nothing else of the program."""

import os
from pathlib import Path

from skbuild import setup

here = Path(__file__).resolve().parent
# In a clone this file is in python/ of the project; in the source
# distribution it is at the top of the project's sources.
project = here if (here / "calc").is_dir() else here.parent
package = project / "python"


def beside(folder: Path) -> str:
    return os.path.relpath(folder, here)


version = next(
    line.split("VERSION")[1].split()[0]
    for line in (project / "CMakeLists.txt").read_text().splitlines()
    if line.startswith("project(PipeHeadLoss VERSION")
)

setup(
    name="pipe_head_loss",
    version=version,
    description="The frictional head loss of water in a cast-iron pipe, exact to the last bit",
    long_description=(package / "README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    author="The Pipe Head Loss developers",
    author_email="developers@pipeheadloss.org",
    license="MIT",
    python_requires=">=3.8",
    install_requires=["numpy"],
    packages=["pipe_head_loss"],
    package_dir={"pipe_head_loss": beside(package / "pipe_head_loss")},
    package_data={"pipe_head_loss": ["py.typed", "_core.pyi"]},
    cmake_source_dir=beside(project),
    cmake_install_dir=beside(package),
    cmake_args=[
        "-DCMAKE_BUILD_TYPE=Release",
        "-DBUILD_TESTING=OFF",
        "-DHEADLOSS_COMPARE_ARITHMETICS=OFF",
        "-DHEADLOSS_BUILD_BENCH=OFF",
    ],
    classifiers=[
        "Programming Language :: Python :: 3",
        "Programming Language :: C++",
        "License :: OSI Approved :: MIT License",
        "Topic :: Scientific/Engineering",
        "Intended Audience :: Science/Research",
    ],
)
