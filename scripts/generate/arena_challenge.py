#!/usr/bin/env python3
"""Draws the arena challenge's prize table for its rules: fifty rounds that grow, a weapon every fifth, the jackpot last."""

from pathlib import Path

from picture import Picture

FOLDER = Path(__file__).resolve().parents[2] / "content/resources/Textures/ArenaChallenge"
WIDTH, HEIGHT = 600, 180
ROUNDS = 50

# Field, round, bonus round, jackpot, floor line: the older arena's steel blue and the hub's dark with its orange.
PALETTES = {
    "ArenaChallengePrizesInformation": ("16202b", "4f7fa8", "8fd0ff", "ffd95e", "2c3e50"),
    "ArenaChallengePrizesInformationRevamp": ("14161c", "8a5a2b", "ff9a3c", "ffd95e", "3a2a1c"),
}


def draw(field, normal, bonus, jackpot, floor):
    picture = Picture(WIDTH, HEIGHT)
    picture.fill([(0, 0), (WIDTH, 0), (WIDTH, HEIGHT), (0, HEIGHT)], field)
    base = HEIGHT - 18
    picture.fill([(10, base + 2), (WIDTH - 10, base + 2), (WIDTH - 10, base + 5), (10, base + 5)], floor)
    step = (WIDTH - 20) / ROUNDS
    for index in range(ROUNDS):
        left = 10 + index * step + 1.5
        right = left + step - 3
        number = index + 1
        height = 18 + 90 * number / ROUNDS
        color = normal
        if number == ROUNDS:
            height, color = HEIGHT - 48, jackpot
        elif number % 5 == 0:
            height, color = height + 22, bonus
        picture.fill([(left, base), (right, base), (right, base - height), (left, base - height)], color)
        if number % 5 == 0 and number != ROUNDS:
            # The weapon's mark above a bonus round.
            middle = (left + right) / 2
            top = base - height - 6
            picture.fill([(middle, top - 7), (middle + 5, top), (middle, top + 7), (middle - 5, top)], bonus)
    # The jackpot's crown.
    left = 10 + (ROUNDS - 1) * step - 2
    right = left + step + 4
    top = base - (HEIGHT - 48) - 4
    picture.fill([(left, top), (left + 2, top - 12), (left + (right - left) / 2, top - 5), (right - 2, top - 12),
                  (right, top)], jackpot)
    return picture


if __name__ == "__main__":
    FOLDER.mkdir(parents=True, exist_ok=True)
    for name, palette in PALETTES.items():
        draw(*palette).save(FOLDER / f"{name}.png")
