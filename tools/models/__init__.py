"""The game's shared model builders: characters' body parts, tanks, jets, guns and props, each a
list or tree of scene objects made of the built-in mesh kinds. The generators import them with
tools/ on sys.path:

    from models import figure, tanks, aircraft, guns, props
"""
