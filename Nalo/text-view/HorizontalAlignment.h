#pragma once

// Where lines of text sit in the width they are given.
enum class HorizontalAlignment { leading, center, trailing };
