-- The bonus menu: the bonus chapter, the strategy guide and the extras.
MakeDialog{ BonusMenu{ name = "bonus_menu", x = 0, y = 0, w = 1024, h = 768 } }
