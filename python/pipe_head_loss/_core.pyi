# The extension module under the pipe_head_loss package.
from typing import Any, Callable, Dict, Optional, Tuple

import numpy as np

__version__: str
QUANTITIES: Tuple[str, ...]

Quantities = Tuple[float, float, float, float, float, float, float, float, float, float]

class Calculator:
    decimal_mark: str
    def __init__(self, decimal_mark: str) -> None: ...
    @property
    def state(self) -> Quantities: ...
    def calculate(
        self, flow: str, diameter: str, length: str
    ) -> Tuple[Optional[str], Optional[Tuple[str, str]], Quantities]: ...
    def calculate_many(
        self,
        flows: Any,
        diameters: Any,
        lengths: Any,
        text_of: Callable[[Any], str],
        with_state: bool,
        stop_at_failure: bool,
    ) -> Dict[str, Any]: ...
